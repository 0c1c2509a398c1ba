#pragma once
// A trajectory step of a dynamics run: the per-object states of TrajectoryFrame
// with the step's number, energy, temperature and time.

#include "datamodel/molecule/TrajectoryFrame.h"

namespace Orlun_MolecularDataModel {

class DynamicsFrame : public TrajectoryFrame {
    DECLARE_MODEL_CLASS(DynamicsFrame)

public:
    DynamicsFrame();
    DynamicsFrame(int frameNumber, double energy, double temperature, double time);
    // The pairs by TrajectoryFrame's copy rules, and the four values.
    DynamicsFrame(const DynamicsFrame& other);
    ~DynamicsFrame() override;
    DynamicsFrame& operator=(const DynamicsFrame&) = delete;

    // After the pairs: "Frame Energy", "Frame Number", "Frame Temperature",
    // "Frame Time". Every mode reaches TrajectoryFrame, which settles its pairs.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

    int GetFrameNumber() const { return m_frameNumber; }
    double GetEnergy() const { return m_energy; }
    double GetTemperature() const { return m_temperature; }
    double GetTime() const { return m_time; }

private:
    int m_frameNumber = -1;
    double m_energy = 0.0;
    double m_temperature = 0.0;
    double m_time = 0.0;
};

} // namespace Orlun_MolecularDataModel
