#include "app/dialogs/CGXGridElementBox.h"

#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"

#include <QInputDialog>
#include <QStringList>

using Orlun_MolecularDataModel::ElementFactory;

QString CGXGridElementBox::ChooseText(QWidget* parent, const QString& text) const
{
    const ElementFactory& factory = *ElementFactory::GetElementFactory();
    QStringList names;
    for (int i = 0; i < factory.GetNumElements(); ++i)
        names << QString::fromStdString(factory.GetElementName(i));
    int current = 0;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(text, Qt::CaseInsensitive) == 0)
            current = i;
    bool chosen = false;
    const QString name = QInputDialog::getItem(parent, "Change Element", "Element:", names, current, false, &chosen);
    return chosen ? name : QString();
}
