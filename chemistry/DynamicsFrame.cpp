/*
 * Stores a dynamics step's number, energy, temperature and time as four named properties beside
 * TrajectoryFrame's own. When storing in value mode, the base writes its properties first and the
 * four follow. When loading in value mode, each key is matched without regard to case and its
 * value is read from storage; unknown keys go to the base. Every other mode is handled by the
 * base.
 */
#include "chemistry/DynamicsFrame.h"

#include "datamodel/objects/PlainClassFrame.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_PLAIN_MODEL_CLASS(DynamicsFrame, TrajectoryFrame)

namespace {
// These keys are both written and matched on loading, so renaming one leaves stored files
// unreadable for that value.
const char energyKey[] = "Frame Energy";
const char numberKey[] = "Frame Number";
const char temperatureKey[] = "Frame Temperature";
const char timeKey[] = "Frame Time";
} // namespace

// A frame built by default has frame number -1 and zero for every value.
DynamicsFrame::DynamicsFrame() = default;

DynamicsFrame::DynamicsFrame(int frameNumber, double energy, double temperature, double time)
    : m_frameNumber(frameNumber), m_energy(energy), m_temperature(temperature), m_time(time)
{
}

DynamicsFrame::DynamicsFrame(const DynamicsFrame& other) = default;

DynamicsFrame::~DynamicsFrame() = default;

void DynamicsFrame::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                           Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        TrajectoryFrame::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, energyKey, Storage::DoubleStorage, m_energy);
        // The frame number is written as a 32-bit integer and read back the same way.
        Storage::WriteProperty(ar, index, numberKey, Storage::IntStorage, static_cast<int32_t>(m_frameNumber));
        Storage::WriteProperty(ar, index, temperatureKey, Storage::DoubleStorage, m_temperature);
        Storage::WriteProperty(ar, index, timeKey, Storage::DoubleStorage, m_time);
        return;
    }
    if (mode == modeValue) {
        if (EqualsNoCase(key, energyKey))
            m_energy = storage->GetNumber<double>();
        else if (EqualsNoCase(key, numberKey))
            m_frameNumber = storage->GetNumber<int32_t>();
        else if (EqualsNoCase(key, temperatureKey))
            m_temperature = storage->GetNumber<double>();
        else if (EqualsNoCase(key, timeKey))
            m_time = storage->GetNumber<double>();
        else
            TrajectoryFrame::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    // Every other mode goes on: the pairs are settled and dropped there.
    TrajectoryFrame::GetSetObjectProperties(ar, mode, index, key, storage);
    // Count mode adds the four values to the base's count: if the base leaves index at 3, it ends
    // at 7.
    if (mode == modeCount)
        index += 4;
}

} // namespace Orlun_MolecularDataModel
