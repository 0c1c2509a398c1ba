/*
 * Base answers that hold until the application installs its own services. Get returns the
 * installed object, or else a function-local static base instance, and each virtual here reports
 * that nothing was done.
 */
#include "app/shell/ProgramServices.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

ProgramServices* installed = nullptr;

} // namespace

ProgramServices& ProgramServices::Get()
{
    static ProgramServices none;
    // After Set(nullptr), Get falls back to the static base instance.
    return installed != nullptr ? *installed : none;
}

void ProgramServices::Set(ProgramServices* services)
{
    installed = services;
}

CViewerDoc* ProgramServices::FindDocumentOfChemDoc(const ChemDoc*)
{
    return nullptr;
}

bool ProgramServices::RequestExit()
{
    return false;
}

bool ProgramServices::BringToFront()
{
    return false;
}

bool ProgramServices::ToggleSpin()
{
    return false;
}

void ProgramServices::PauseSeconds(double seconds)
{
    // No events to handle and no Esc to watch without the application.
    using Seconds = std::chrono::duration<double>;
    const auto start = std::chrono::steady_clock::now();
    // The time left is measured again from the steady clock after each sleep, so sleeps of at most
    // 0.05 s add up to the requested time; zero or negative seconds never sleep.
    for (double left = seconds; left > 0; left = seconds - Seconds(std::chrono::steady_clock::now() - start).count())
        std::this_thread::sleep_for(Seconds(std::min(left, 0.05)));
}

float ProgramServices::GetViewingDistance()
{
    return 20.0f;
}

float ProgramServices::GetPerspectiveAngle()
{
    return 60.0f;
}

bool ProgramServices::WritePicture(const ChemDoc&, const ImageWriterLibrary&, ImageWriterLibrary::Format, int, int,
                                   const std::string&, std::string& reason)
{
    reason = "the program draws no pictures here";
    return false;
}

bool ProgramServices::SetOption(ChemDoc*, const std::string&, const std::string&)
{
    return false;
}

std::string ProgramServices::GetVersionText()
{
    return {};
}
