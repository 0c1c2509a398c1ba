#include "app/shell/AppProgramServices.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/CViewerView.h"
#include "app/shell/RenderToBitmap.h"

#include <QImage>

using Orlun_MolecularDataModel::ChemDoc;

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
                                      const std::string& path)
{
    const int bitsPerPixel = format == ImageWriterLibrary::gif ? 8 : 24;
    if (!HasMemoryFor(0.3, RenderToBitmapBytes(width, height, bitsPerPixel)) &&
        !AskYesNo("Saving an image of the size you specified will take\nup a significant amount of your available "
                  "memory.\nContinuing may cause your system to freeze!\nContinue? "))
        return false;
    QImage bitmap;
    const int size[2] = {width, height};
    return RenderToBitmap(chemDoc, bitmap, size, bitsPerPixel) && ::WritePicture(library, format, bitmap, path);
}

bool AppProgramServices::SetOption(ChemDoc* chemDoc, const std::string& name, const std::string& value)
{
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
