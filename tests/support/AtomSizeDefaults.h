#pragma once
// Test support: the program-wide atom sizes that some commands change, kept
// while an object of this class lives and put back when it goes.

#include "datamodel/molecule/Atom3d.h"

class AtomSizeDefaults {
    using Atom3d = Orlun_MolecularDataModel::Atom3d;

public:
    AtomSizeDefaults()
        : m_cpk(Atom3d::GetCPKScaleDefault()), m_ball(Atom3d::GetBallSizeDefault()),
          m_stick(Atom3d::GetStickRadiusDefault())
    {
    }
    ~AtomSizeDefaults()
    {
        Atom3d::SetCPKScaleDefault(m_cpk);
        Atom3d::SetBallSizeDefault(m_ball);
        Atom3d::SetStickRadiusDefault(m_stick);
    }

private:
    float m_cpk;
    float m_ball;
    float m_stick;
};
