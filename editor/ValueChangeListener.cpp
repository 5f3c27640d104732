/*
 * Gives the listener an out-of-line destructor and two callbacks that do nothing.
 */
#include "editor/ValueChangeListener.h"

ValueChangeListener::~ValueChangeListener() = default;

void ValueChangeListener::parameterValueChanged (int, float) {}

void ValueChangeListener::parameterGestureChanged (int, bool) {}
