/*
 * Turns a parse result code into a fixed message by indexing a table, so the order of the messages
 * must follow the numbering of RapidJSON's parse error codes.
 */
#include "Modules/JSONSerialize/JsonReadDocument.h"

const char* JsonParseErrorMessage(int code)
{
    // Our own wording: the library's header words code 2 differently.
    static const char* const kMessages[] = {
        "No error.",
        "The document is empty.",
        "The document root must not follow by other values.",
        "Invalid value.",
        "Missing a name for object member.",
        "Missing a colon after a name of object member.",
        "Missing a comma or '}' after an object member.",
        "Missing a comma or ']' after an array element.",
        "Incorrect hex digit after \\u escape in string.",
        "The surrogate pair in string is invalid.",
        "Invalid escape character in string.",
        "Missing a closing quotation mark in string.",
        "Invalid encoding in string.",
        "Number too big to be stored in double.",
        "Miss fraction part in number.",
        "Miss exponent in number.",
        "Terminate parsing due to Handler error.",
        "Unspecific syntax error.",
    };
    // The table covers codes 0 to 17; 18 and above, and negative codes, get the fallback instead
    // of an index outside it. The bound follows the table's size when a message is added.
    if (code < 0 || code >= static_cast<int>(sizeof(kMessages) / sizeof(kMessages[0])))
        return "Unknown error.";
    return kMessages[code];
}
