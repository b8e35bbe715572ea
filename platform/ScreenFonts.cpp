#include "platform/ScreenFonts.h"

#include <QCollator>
#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace platform {
namespace {

constexpr qsizetype kMaxFaceLength = 31;

QString CutFaceName(const QString& name)
{
    if (name.size() <= kMaxFaceLength)
        return name;
    qsizetype length = kMaxFaceLength;
    if (name.at(length - 1).isHighSurrogate())
        --length;  // never leave half a character
    return name.left(length);
}

}  // namespace

QStringList BuildScreenFontList(const QStringList& reportedFamilies)
{
    QStringList list;
    list.reserve(reportedFamilies.size() + 1);
    list.append(QStringLiteral("Default"));
    for (const QString& family : reportedFamilies) {
        QString face = CutFaceName(family);
        // Only a repeat of the entry just appended is dropped: a family
        // reported once per character set arrives in a row.
        if (QString::compare(face, list.constLast(), Qt::CaseInsensitive) != 0)
            list.append(std::move(face));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(list.begin(), list.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return list;
}

const QStringList& ScreenFontList()
{
    static const QStringList list = [] {
        // Qt tells apart families of several foundries as "Name [Foundry]";
        // the system's own name is the part before.
        static const QRegularExpression foundry(QStringLiteral(R"(\s*\[[^\]]*\]$)"));
        QStringList families = QFontDatabase::families();
        for (QString& family : families)
            family.remove(foundry);
        return BuildScreenFontList(families);
    }();
    return list;
}

}  // namespace platform

namespace platform {

void InstallFontSubstitutes()
{
    const QStringList sansFaces = {
        QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
        QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L"), QStringLiteral("Helvetica"),
        QStringLiteral("FreeSans"),
    };
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sansFaces);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sansFaces.mid(1));
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"), {QStringLiteral("Comic Neue"), QStringLiteral("URW Gothic")});
}

}  // namespace platform
