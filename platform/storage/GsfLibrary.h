#pragma once
// What the storages learn of libgsf beyond its functions.

namespace GsfLibrary {

// The warnings and errors libgsf has sent since it was loaded (none are
// printed): a change while a file is read says the library met damage.
unsigned MessageCount();

} // namespace GsfLibrary
