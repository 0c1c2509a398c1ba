#pragma once
// What every automation call answers: done, done with nothing to give (an
// index out of range, a name no class has), or refused (the object was
// disconnected, its document or view is gone, or the caller is not on the
// program's thread).

enum class AutomationResult { Ok, False, Failed };
