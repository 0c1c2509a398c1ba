#pragma once
// "3D Point": edits the three coordinates of a point with four decimals.

#include "core/Point3d.h"

#include <QDialog>

#include <string>

class CNumericEdit;

class C3DPointDlg : public QDialog {
public:
    static constexpr unsigned templateId = 250;
    static constexpr int precision = 4;

    C3DPointDlg(const Orlun_MolecularDataModel::Point3d& point, QWidget* parent);

    // The three values as their edits show them, separated by single blanks.
    std::string GetText() const;

    CNumericEdit* GetEdit(int axis) const { return m_edits[axis]; }

private:
    CNumericEdit* m_edits[3];
};
