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
//   page NAME INDEX         a click on the tab of page INDEX (from 0) of the page control NAME
//   snapshot FILE           a PNG of the dialog as it is at this step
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
    enum TKind { Click, Text, Check, Key, Close, Page, Snapshot } Kind = Click;
    std::string Target;           // control name (click, text, check, page)
    std::string Value;            // text: the characters to type, line breaks as "\n";
                                  // snapshot: the file
    int Index = 0;                // check: the row; page: the page
    bool On = false;              // check: the state
    std::vector<TAnswerKey> Keys; // key
    std::string Source;           // the step as written, for messages
};

// EAnswerScriptError naming the step and what was expected.
std::vector<TAnswerStep> ParseAnswerScript(const std::string& script);
