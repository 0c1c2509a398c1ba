/*
 * Carries out the program's own requests, such as exiting, bringing the window forward, spinning
 * the view, pausing, reading the view geometry, setting options and writing pictures, by
 * forwarding to the application-wide functions. WritePicture runs its checks in a fixed order and
 * stops at the first one that fails. It reports the cause in its reason text and counts each
 * failure in m_failedPictures.
 */
#include "app/shell/AppProgramServices.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/CViewerView.h"
#include "app/shell/RenderToBitmap.h"
#include "renderer/COffscreenDC.h"

#include <QImage>

using Orlun_MolecularDataModel::ChemDoc;

namespace {

// The renderer library's own error is added to the text only when it has one.
std::string OffscreenFailure()
{
    const std::string libraryError = COffscreenDC::GetLibraryError();
    if (libraryError.empty())
        return "it could not be drawn off screen";
    return "it could not be drawn off screen, for the software renderer could not be loaded (" + libraryError + ")";
}

} // namespace

// The call is qualified with :: so that it reaches the free function of the same name. An
// unqualified name here would find this member and call itself.
CViewerDoc* AppProgramServices::FindDocumentOfChemDoc(const ChemDoc* chemDoc)
{
    return ::FindDocumentOfChemDoc(chemDoc);
}

bool AppProgramServices::RequestExit()
{
    return ::RequestExit();
}

bool AppProgramServices::BringToFront()
{
    return BringAppToFront();
}

bool AppProgramServices::ToggleSpin()
{
    // Returns false when no 3-D view is open, so the caller can tell that nothing was spun.
    CViewerView* view = FindViewOfClass<CViewerView>();
    if (view == nullptr)
        return false;
    view->ToggleSpin();
    return true;
}

void AppProgramServices::PauseSeconds(double seconds)
{
    ::PauseSeconds(seconds);
}

float AppProgramServices::GetViewingDistance()
{
    return GetActiveViewingDistance();
}

float AppProgramServices::GetPerspectiveAngle()
{
    return GetActivePerspectiveAngle();
}

bool AppProgramServices::WritePicture(const ChemDoc& chemDoc, const ImageWriterLibrary& library,
                                      ImageWriterLibrary::Format format, int width, int height,
                                      const std::string& path, std::string& reason)
{
    // GIF pictures are rendered at 8 bits per pixel; every other format at 24.
    const int bitsPerPixel = format == ImageWriterLibrary::gif ? 8 : 24;
    const int size[2] = {width, height};
    QImage bitmap;
    // The reason is cleared first, so text left over from an earlier call cannot turn a success
    // into a failure.
    reason.clear();
    if (!library.HasFormat(format))
        reason = "no picture writer for this type was found";
    else if (!HasMemoryFor(0.3, RenderToBitmapBytes(width, height, bitsPerPixel)) && !AllowLargePicture())
        reason = "it would take up too much of the free memory";
    else if (!RenderToBitmap(chemDoc, bitmap, size, bitsPerPixel))
        reason = OffscreenFailure();
    else if (!::WritePicture(library, format, bitmap, path))
        reason = "the picture writer failed";
    // Only the first failing step sets the reason, and AllowLargePicture is asked only when the
    // memory check fails. The bitmap must fit in 30% of free memory. For example, with 1 GB free,
    // pictures up to about 300 MB are made without asking.
    if (reason.empty())
        return true;
    ++m_failedPictures;
    return false;
}

bool AppProgramServices::AllowLargePicture()
{
    return AskYesNo("Saving an image of the size you specified will take\nup a significant amount of your available "
                    "memory.\nContinuing may cause your system to freeze!\nContinue? ");
}

bool AppProgramServices::SetOption(ChemDoc* chemDoc, const std::string& name, const std::string& value)
{
    // The record is filled from the document, or from the defaults when there is no document, and
    // is written back to the same place. A name or value that does not parse leaves both
    // untouched.
    CViewerOptions record;
    if (chemDoc != nullptr)
        record.LoadFromDocument(*chemDoc);
    else
        record.LoadFromDefaults();
    if (!record.ParseOption(name, value))
        return false;
    if (chemDoc != nullptr)
        record.ApplyToDocument(*chemDoc);
    else
        record.ApplyAsDefaults();
    return true;
}

std::string AppProgramServices::GetVersionText()
{
    return ::GetVersionText();
}
