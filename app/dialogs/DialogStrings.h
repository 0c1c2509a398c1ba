#pragma once
// The program's string table as the dialogs need it: captions that name
// their placement keys, prompts and messages, by number.

#include <string>

// The text of string id; empty when the table has none.
std::string LoadResourceString(unsigned id);

// The caption of the property page of template templateId.
std::string LoadPageCaption(unsigned templateId);

// The refusals of a value outside minimum..maximum, as the dialogs word them.
std::string NumberRangeRefusal(double minimum, double maximum);
std::string IntegerRangeRefusal(int minimum, int maximum);

// The string numbers the dialogs use.
namespace DialogStringIds {
constexpr unsigned didYouKnow = 109;
constexpr unsigned noTipsFile = 110;
constexpr unsigned tipsFileTrouble = 111;
constexpr unsigned saveChangesPrompt = 169;
constexpr unsigned defaultUrl = 214;
constexpr unsigned pasteFromLocation = 235;
constexpr unsigned resetElements = 152;
// The properties grid.
constexpr unsigned propertyHeader = 102;
constexpr unsigned valueHeader = 103;
// The options sheet.
constexpr unsigned documentOptions = 133;
constexpr unsigned disableAcceleratorNotice = 209;
constexpr unsigned defaultOptions = 217;
constexpr unsigned restoreDefaults = 231;
constexpr unsigned cannotTurnOffAllDisplayTypes = 234;
} // namespace DialogStringIds
