#pragma once

/** Selects a parameter's value mapping, its default unit label and its text format. */
namespace UnitType
{
    enum : int
    {
        plainLinear = 0,
        wholeNumber = 1,
        percent = 2,
        cubicSigned = 3,
        decibelsTen = 4,
        decibelsEighteen = 5,
        frequency = 6,
        logarithmic = 7,
        fifteenSigned = 8,
        octaves = 9,
        choice = 10,
        gain = 11,
        ratio = 12,
        duration = 13
    };
}
