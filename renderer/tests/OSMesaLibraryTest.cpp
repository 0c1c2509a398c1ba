#include "renderer/OSMesaLibrary.h"

#include <gtest/gtest.h>

// The first name that opens with every entry point wins; a name that is
// missing or a library without the entry points is passed over and named.
TEST(OSMesaLibrary, OpensTheFirstNameThatLoads)
{
    const OSMesaLibrary library = OSMesaLibrary::Open({"libOSMesa.so.0-none", "libz.so.1", "libOSMesa.so.8"});
    EXPECT_TRUE(library.IsLoaded()) << library.error;
    EXPECT_NE(library.createContextAttribs, nullptr);
    EXPECT_NE(library.getProcAddress, nullptr);
    EXPECT_TRUE(OSMesaLibrary::Get().IsLoaded()) << OSMesaLibrary::Get().error;
}

TEST(OSMesaLibrary, SaysWhyEachNameFailed)
{
    const OSMesaLibrary library = OSMesaLibrary::Open({"libOSMesa.so.0-none", "libz.so.1"});
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.createContextAttribs, nullptr);
    EXPECT_NE(library.error.find("libOSMesa.so.0-none"), std::string::npos) << library.error;
    EXPECT_NE(library.error.find("libz.so.1: lacks OSMesaCreateContextAttribs"), std::string::npos) << library.error;
}
