/*
 * Specializes the compound reader for query files. The content test checks the first and third
 * lines. A read gets one more post-processing pass, and a write checks for query content before
 * any header text reaches the archive.
 */
#include "import/formats/ImportQuendraChm.h"

#include "import/formats/CTextArchiveParser.h"
#include "platform/CException.h"

#include <string>

namespace Orlun_MolecularDataModel {

bool ImportQuendraChm::Test(CArchive& ar)
{
    CTextArchiveParser parser(ar);
    std::string first;
    std::string third;
    try {
        // The second line is read into third only to be overwritten by the third. Each line is
        // capped at 1024 characters, and an exception counts as not this format.
        if (!parser.ReadString(first, 1024) || !parser.ReadString(third, 1024) || !parser.ReadString(third, 1024))
            return false;
    } catch (const CException&) {
        return false;
    }
    return first.compare(0, 4, headerText, 4) == 0 && third.compare(0, 4, "QUER") == 0;
}

bool ImportQuendraChm::Import(CArchive& ar, Object* target)
{
    const bool ok = ImportQuendra::Import(ar, target);
    if (ok)
        PostProcess(target);
    return ok;
}

bool ImportQuendraChm::Export(CArchive& ar, Object* root)
{
    if (!HasQueryContent(root)) {
        SetErrorMessage(noQueryMessage);
        return false;
    }
    ExportHeader(ar);
    return ExportQuery(ar, root);
}

} // namespace Orlun_MolecularDataModel
