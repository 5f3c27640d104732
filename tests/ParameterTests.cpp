#include <gtest/gtest.h>
#include "eq/VorantisEqAudioProcessor.h"

TEST (Smoke, ProcessorHas28Parameters)
{
    VorantisEqAudioProcessor p;
    EXPECT_EQ (p.getParameters().size(), 28);
}
