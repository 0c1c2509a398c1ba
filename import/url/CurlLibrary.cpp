// libcurl, loaded when the first URL needs it rather than with the program:
// with its TLS and protocol libraries it costs a newly started process more
// than reading a protein file does. The functions of libcurl that the URL
// layer calls are defined here, hidden so that no other user of libcurl in
// the process reaches them, and forward to the library. Without it a handle
// is never made, and a transfer fails as when one cannot be made.

#pragma GCC visibility push(hidden)
#include <curl/curl.h>
#pragma GCC visibility pop

#include <cstdarg>
#include <dlfcn.h>

namespace {

// The name the library is installed under for programs built with its headers.
constexpr const char* libraryName = "libcurl.so.4";

template <typename Function>
Function* Find(const char* name)
{
    static void* const library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    return library != nullptr ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

} // namespace

// The library's function of the same name, found once; null without the library.
#define CURL_FUNCTION(name) static auto* const real = Find<decltype(name)>(#name)

extern "C" {

CURLcode curl_global_init(long flags)
{
    CURL_FUNCTION(curl_global_init);
    return real != nullptr ? real(flags) : CURLE_FAILED_INIT;
}

void curl_global_cleanup(void)
{
    CURL_FUNCTION(curl_global_cleanup);
    if (real != nullptr)
        real();
}

CURL* curl_easy_init(void)
{
    CURL_FUNCTION(curl_easy_init);
    return real != nullptr ? real() : nullptr;
}

void curl_easy_cleanup(CURL* handle)
{
    CURL_FUNCTION(curl_easy_cleanup);
    if (real != nullptr)
        real(handle);
}

// The one value after the option is of the type its number range gives.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    CURL_FUNCTION(curl_easy_setopt);
    if (real == nullptr)
        return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(handle, option, va_arg(values, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(handle, option, va_arg(values, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(handle, option, va_arg(values, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(handle, option, va_arg(values, curl_off_t));
    else
        result = real(handle, option, va_arg(values, void*));
    va_end(values);
    return result;
}

CURLcode curl_easy_pause(CURL* handle, int bitmask)
{
    CURL_FUNCTION(curl_easy_pause);
    return real != nullptr ? real(handle, bitmask) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code)
{
    CURL_FUNCTION(curl_easy_strerror);
    return real != nullptr ? real(code) : "libcurl could not be loaded";
}

CURLM* curl_multi_init(void)
{
    CURL_FUNCTION(curl_multi_init);
    return real != nullptr ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    CURL_FUNCTION(curl_multi_cleanup);
    return real != nullptr ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    CURL_FUNCTION(curl_multi_add_handle);
    return real != nullptr ? real(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    CURL_FUNCTION(curl_multi_remove_handle);
    return real != nullptr ? real(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    CURL_FUNCTION(curl_multi_perform);
    return real != nullptr ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left)
{
    CURL_FUNCTION(curl_multi_info_read);
    return real != nullptr ? real(multi, left) : nullptr;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready)
{
    CURL_FUNCTION(curl_multi_poll);
    return real != nullptr ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text)
{
    CURL_FUNCTION(curl_slist_append);
    return real != nullptr ? real(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list)
{
    CURL_FUNCTION(curl_slist_free_all);
    if (real != nullptr)
        real(list);
}

} // extern "C"
