/*
 * Writes a document's picture without a window. The checks run in order: a writer for the format,
 * enough free memory, off-screen drawing, then writing the file. The first step that fails stops
 * the chain and gives the reason. A failure is counted in m_failedPictures and reported in one
 * message.
 */
#include "app/shell/NoGraphProgramServices.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RenderToBitmap.h"
#include "renderer/COffscreenDC.h"

#include <QImage>

using Orlun_MolecularDataModel::ChemDoc;

namespace {

std::string OffscreenFailure()
{
    // The reason names the software renderer only when COffscreenDC reports a library error.
    const std::string libraryError = COffscreenDC::GetLibraryError();
    if (libraryError.empty())
        return "it could not be drawn off screen";
    return "it could not be drawn off screen, for the software renderer could not be loaded (" + libraryError + ")";
}

} // namespace

bool NoGraphProgramServices::WritePicture(const ChemDoc& chemDoc, const ImageWriterLibrary& library,
                                          ImageWriterLibrary::Format format, int width, int height,
                                          const std::string& path)
{
    // GIF is drawn at 8 bits per pixel and every other format at 24.
    const int bitsPerPixel = format == ImageWriterLibrary::gif ? 8 : 24;
    const int size[2] = {width, height};
    QImage bitmap;
    std::string reason;
    if (!library.HasFormat(format))
        reason = "no picture writer for this type was found";
    else if (!HasMemoryFor(0.3, RenderToBitmapBytes(width, height, bitsPerPixel)))
        reason = "it would take up too much of the free memory";
    else if (!RenderToBitmap(chemDoc, bitmap, size, bitsPerPixel))
        reason = OffscreenFailure();
    else if (!::WritePicture(library, format, bitmap, path))
        reason = "the picture writer failed";
    if (reason.empty())
        return true;
    ++m_failedPictures;
    ShowMessage("Could not write the picture " + path + ": " + reason + ".");
    return false;
}
