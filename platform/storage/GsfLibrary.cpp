// libgsf, loaded when the first compound file is opened or written rather
// than with the program: it brings glib, gio and ICU, whose loading costs a
// newly started process more than reading a protein file does. The functions
// of libgsf and glib that the storages call are defined here, hidden so that
// no other user of those libraries in the process reaches them, and forward to
// the libraries. Without them no storage is made, as for a file that is not
// a compound file. The library's warnings are counted, not printed: the
// storages take them as damage (GsfLibrary.h).
#include "platform/storage/GsfLibrary.h"

#pragma GCC visibility push(hidden)
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#pragma GCC visibility pop

#include <atomic>
#include <dlfcn.h>

namespace {

// The name the library is installed under for programs built with its
// headers; glib comes with it.
constexpr const char* libraryName = "libgsf-1.so.114";

std::atomic<unsigned> g_messages{0};

void CountMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
    ++g_messages;
}

// The library, its messages sent to CountMessage from the start.
void* LoadLibrary()
{
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    using SetHandler = guint(const gchar*, GLogLevelFlags, GLogFunc, gpointer);
    if (auto* setHandler = reinterpret_cast<SetHandler*>(dlsym(library, "g_log_set_handler")))
        for (const char* domain : {"libgsf", "libgsf:msole"})
            setHandler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                       CountMessage, nullptr);
    return library;
}


template <typename Function>
Function* Find(const char* name)
{
    static void* const library = LoadLibrary();
    return library != nullptr ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

} // namespace

unsigned GsfLibrary::MessageCount()
{
    return g_messages;
}

// The library's function of the same name, found once; null without the library.
#define GSF_FUNCTION(name) static auto* const real = Find<decltype(name)>(#name)

extern "C" {

void g_object_unref(gpointer object)
{
    GSF_FUNCTION(g_object_unref);
    if (real != nullptr)
        real(object);
}

GTypeInstance* g_type_check_instance_cast(GTypeInstance* instance, GType type)
{
    GSF_FUNCTION(g_type_check_instance_cast);
    return real != nullptr ? real(instance, type) : instance;
}

gboolean g_type_check_instance_is_a(GTypeInstance* instance, GType type)
{
    GSF_FUNCTION(g_type_check_instance_is_a);
    return real != nullptr ? real(instance, type) : FALSE;
}

GType gsf_infile_get_type(void)
{
    GSF_FUNCTION(gsf_infile_get_type);
    return real != nullptr ? real() : 0;
}

GType gsf_outfile_get_type(void)
{
    GSF_FUNCTION(gsf_outfile_get_type);
    return real != nullptr ? real() : 0;
}

GType gsf_output_get_type(void)
{
    GSF_FUNCTION(gsf_output_get_type);
    return real != nullptr ? real() : 0;
}

GsfInput* gsf_input_memory_new(guint8 const* bytes, gsf_off_t length, gboolean needsFree)
{
    GSF_FUNCTION(gsf_input_memory_new);
    return real != nullptr ? real(bytes, length, needsFree) : nullptr;
}

guint8 const* gsf_input_read(GsfInput* input, size_t count, guint8* buffer)
{
    GSF_FUNCTION(gsf_input_read);
    return real != nullptr ? real(input, count, buffer) : nullptr;
}

gsf_off_t gsf_input_remaining(GsfInput* input)
{
    GSF_FUNCTION(gsf_input_remaining);
    return real != nullptr ? real(input) : 0;
}

gboolean gsf_input_seek(GsfInput* input, gsf_off_t offset, GSeekType whence)
{
    GSF_FUNCTION(gsf_input_seek);
    return real != nullptr ? real(input, offset, whence) : TRUE; // TRUE: failed
}

gsf_off_t gsf_input_size(GsfInput* input)
{
    GSF_FUNCTION(gsf_input_size);
    return real != nullptr ? real(input) : 0;
}

gsf_off_t gsf_input_tell(GsfInput* input)
{
    GSF_FUNCTION(gsf_input_tell);
    return real != nullptr ? real(input) : 0;
}

GsfInfile* gsf_infile_msole_new(GsfInput* source, GError** error)
{
    GSF_FUNCTION(gsf_infile_msole_new);
    return real != nullptr ? real(source, error) : nullptr;
}

int gsf_infile_num_children(GsfInfile* infile)
{
    GSF_FUNCTION(gsf_infile_num_children);
    return real != nullptr ? real(infile) : -1;
}

char const* gsf_infile_name_by_index(GsfInfile* infile, int index)
{
    GSF_FUNCTION(gsf_infile_name_by_index);
    return real != nullptr ? real(infile, index) : nullptr;
}

GsfInput* gsf_infile_child_by_index(GsfInfile* infile, int index)
{
    GSF_FUNCTION(gsf_infile_child_by_index);
    return real != nullptr ? real(infile, index) : nullptr;
}

GsfOutput* gsf_output_stdio_new_FILE(char const* name, FILE* file, gboolean keepOpen)
{
    GSF_FUNCTION(gsf_output_stdio_new_FILE);
    return real != nullptr ? real(name, file, keepOpen) : nullptr;
}

GsfOutfile* gsf_outfile_msole_new(GsfOutput* sink)
{
    GSF_FUNCTION(gsf_outfile_msole_new);
    return real != nullptr ? real(sink) : nullptr;
}

GsfOutput* gsf_outfile_new_child(GsfOutfile* outfile, char const* name, gboolean isDirectory)
{
    GSF_FUNCTION(gsf_outfile_new_child);
    return real != nullptr ? real(outfile, name, isDirectory) : nullptr;
}

gboolean gsf_output_write(GsfOutput* output, size_t count, guint8 const* bytes)
{
    GSF_FUNCTION(gsf_output_write);
    return real != nullptr ? real(output, count, bytes) : FALSE;
}

gboolean gsf_output_seek(GsfOutput* output, gsf_off_t offset, GSeekType whence)
{
    GSF_FUNCTION(gsf_output_seek);
    return real != nullptr ? real(output, offset, whence) : FALSE;
}

gsf_off_t gsf_output_tell(GsfOutput* output)
{
    GSF_FUNCTION(gsf_output_tell);
    return real != nullptr ? real(output) : 0;
}

gsf_off_t gsf_output_size(GsfOutput* output)
{
    GSF_FUNCTION(gsf_output_size);
    return real != nullptr ? real(output) : 0;
}

gboolean gsf_output_close(GsfOutput* output)
{
    GSF_FUNCTION(gsf_output_close);
    return real != nullptr ? real(output) : FALSE;
}

gboolean gsf_output_is_closed(GsfOutput const* output)
{
    GSF_FUNCTION(gsf_output_is_closed);
    return real != nullptr ? real(output) : TRUE;
}

} // extern "C"
