#pragma once
// The copied objects on the clipboard: owns a document of its own (the
// program document may close first) and renders its formats only when a
// reader asks for them. Native data always; molfile data when the copy holds
// a query or a molecule with an atom, also as plain molfile text for other
// programs.

#include "datamodel/objects/ChemDoc.h"

#include <QMimeData>

#include <memory>
#include <string>

class CViewerSrvrItem : public QMimeData {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    // The program's clipboard formats, in the order Paste prefers them.
    static constexpr const char* nativeFormat = "application/x-calyxor-viewer-data";
    static constexpr const char* molfileFormat = "application/x-calyxor-mdlct";
    static constexpr const char* sketchFormat = "application/x-calyxor-mdlsk";
    // The molfile data unpacked, for other programs.
    static constexpr const char* molfileText = "chemical/x-mdl-molfile";

    explicit CViewerSrvrItem(std::unique_ptr<ChemDoc> copy);

    ChemDoc& GetChemDoc() const { return *m_doc; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

    // The molfile data of doc; the empty molfile when the writer gives none.
    static std::string RenderMolfile(ChemDoc& doc);
    static std::string RenderNative(ChemDoc& doc);
    // The lines of molfile data as text, each ended by a line feed (a line
    // continued over records comes back whole).
    static std::string UnpackMolfile(const std::string& packed);
    // Five length-prefixed lines: "Empty", the program line, a blank line,
    // the counts line and "M  END".
    static std::string EmptyMolfile();

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::unique_ptr<ChemDoc> m_doc;
    bool m_offersMolfile;
};
