/*
 * Fixes the numbers behind the input field's settings and the on-screen keyboard's states; since
 * the settings are stored as numbers, renumbering a value changes the meaning of saved data.
 */
#pragma once
#include <cstdint>

// The serialized values of the Typeset input field's settings.
enum TYP_InputContentType : int32_t
{
    kTYPContentStandard = 0,
    kTYPContentAutocorrected = 1,
    kTYPContentIntegerNumber = 2,
    kTYPContentDecimalNumber = 3,
    kTYPContentAlphanumeric = 4,
    kTYPContentName = 5,
    kTYPContentEmailAddress = 6,
    kTYPContentPassword = 7,
    kTYPContentPin = 8,
    kTYPContentCustom = 9,
};
enum TYP_InputLineType : int32_t
{
    kTYPLineSingle = 0,
    kTYPLineMultiSubmit = 1,
    kTYPLineMultiNewline = 2,
};
enum TYP_InputType : int32_t
{
    kTYPInputStandard = 0,
    kTYPInputAutoCorrect = 1,
    kTYPInputPassword = 2,
};
// These numbers do not line up with TYP_InputContentType: EmailAddress is 7 here but 6 there, so
// one cannot be cast to the other.
enum TYP_CharacterValidation : int32_t
{
    kTYPValidationNone = 0,
    kTYPValidationDigit = 1,
    kTYPValidationInteger = 2,
    kTYPValidationDecimal = 3,
    kTYPValidationAlphanumeric = 4,
    kTYPValidationName = 5,
    kTYPValidationRegex = 6,
    kTYPValidationEmailAddress = 7,
    kTYPValidationCustomValidator = 8,
};
// The on-screen keyboard's answers.
enum TYP_KeyboardStatus : int32_t
{
    kTYPKeyboardVisible = 0,
    kTYPKeyboardDone = 1,
    kTYPKeyboardCanceled = 2,
    kTYPKeyboardLostFocus = 3,
};
