// libcurl is loaded by the first transfer, not with the import library: a
// process that only opens files never maps it. CTest runs this suite in a
// process of its own, where nothing has made a transfer before.

#include "import/url/CurlTransfer.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

bool CurlIsLoaded()
{
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr)
        dlclose(library);
    return library != nullptr;
}

TEST(CurlLibraryTest, LoadedByTheFirstTransfer)
{
    EXPECT_FALSE(CurlIsLoaded());
    const CurlTransfer transfer("http://127.0.0.1/");
    EXPECT_NE(transfer.Handle(), nullptr);
    EXPECT_TRUE(CurlIsLoaded());
}

} // namespace
