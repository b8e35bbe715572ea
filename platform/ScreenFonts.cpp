#include "platform/ScreenFonts.h"

#include <QCollator>
#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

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

struct Substitution {
    QString face;
    QStringList substitutes;   // in the order of preference
};

// The forms name the Windows faces "MS Sans Serif" and "Arial"; where they
// are missing, faces of the same width are preferred over the desktop's
// default, which is often too wide for the controls' fixed sizes.
const std::vector<Substitution>& Substitutions()
{
    static const std::vector<Substitution> table = [] {
        const QStringList sansFaces = {
            QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
            QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L"), QStringLiteral("Helvetica"),
            QStringLiteral("FreeSans"),
        };
        return std::vector<Substitution>{
            {QStringLiteral("MS Sans Serif"), sansFaces},
            {QStringLiteral("Arial"), sansFaces.mid(1)},
            {QStringLiteral("Comic Sans MS"), {QStringLiteral("Comic Neue"), QStringLiteral("URW Gothic")}},
        };
    }();
    return table;
}

bool ContainsIgnoringCase(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

}  // namespace

QStringList BuildScreenFontList(const QStringList& reportedFamilies, const QStringList& providedFaces)
{
    QStringList list;
    list.reserve(reportedFamilies.size() + providedFaces.size() + 1);
    list.append(QStringLiteral("Default"));
    for (const QString& family : reportedFamilies) {
        QString face = CutFaceName(family);
        // Only a repeat of the entry just appended is dropped: a family
        // reported once per character set arrives in a row.
        if (QString::compare(face, list.constLast(), Qt::CaseInsensitive) != 0)
            list.append(std::move(face));
    }
    for (const QString& face : providedFaces) {
        if (!ContainsIgnoringCase(list, face))
            list.append(face);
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
        return BuildScreenFontList(families, ProvidedFaces(families));
    }();
    return list;
}

QStringList ProvidedFaces(const QStringList& installedFamilies)
{
    QStringList faces;
    for (const Substitution& substitution : Substitutions()) {
        const bool drawn = std::any_of(substitution.substitutes.begin(), substitution.substitutes.end(),
                                       [&](const QString& face) { return ContainsIgnoringCase(installedFamilies, face); });
        if (drawn)
            faces.append(substitution.face);
    }
    return faces;
}

void InstallFontSubstitutes()
{
    for (const Substitution& substitution : Substitutions())
        QFont::insertSubstitutions(substitution.face, substitution.substitutes);
}

}  // namespace platform
