// The scripted user of `kvride edit --answer`: steps separated by ";" that play the user in
// every modal dialog that opens.
//
//   click NAME              left click on the centre of the named control
//   text NAME=VALUE         select all and type VALUE exactly as written (blanks included);
//                           \n types a line break with Ctrl+Enter, \; a semicolon, \\ a backslash
//   check NAME INDEX on|off set a row of a check-list box
//   key KEYS                keys to the focused control: Return, Escape, Tab, Space, Up, Down,
//                           PageUp, PageDown, Home, End, Left, Right, Delete, Backspace, letters
//                           and digits, each optionally prefixed Ctrl+, Shift+ or Alt+;
//                           several keys separated by blanks
//   close                   the close box
#pragma once

#include <string>
#include <vector>

#include "rtl/SysUtils.h"

KVR_EXCEPTION(EAnswerScriptError, Exception);

struct TAnswerKey {
    int VirtualKey = 0; // VK_ code
    char Char = 0;      // the character a letter or digit types, 0 for none
    bool Ctrl = false;
    bool Shift = false;
    bool Alt = false;
    bool operator==(const TAnswerKey&) const = default;
};

struct TAnswerStep {
    enum TKind { Click, Text, Check, Key, Close } Kind = Click;
    std::string Target;           // control name (click, text, check)
    std::string Value;            // text: the characters to type, line breaks as "\n"
    int Index = 0;                // check: the row
    bool On = false;              // check: the state
    std::vector<TAnswerKey> Keys; // key
    std::string Source;           // the step as written, for messages
};

// EAnswerScriptError naming the step and what was expected.
std::vector<TAnswerStep> ParseAnswerScript(const std::string& script);
