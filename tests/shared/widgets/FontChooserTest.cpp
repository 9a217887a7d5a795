#include "platform/Colors.h"
#include "shared/widgets/DialogService.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the real chooser on Font; Act changes it as the user would, then OK.
bool RunChooser(TFontChoice& Font, const std::function<void(QDialog&)>& Act, int Language = 0)
{
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!d || !d->isVisible() || d->objectName() != QStringLiteral("FontDialog")) continue;
            Act(*d);
            d->done(1);   // OK
        }
    });
    return TDialogService::ChooseFont(Font, Language);
}

} // namespace

// A font the system lacks is shown as the face it resolves to; choosing
// only a colour or a style keeps the name, choosing a family takes it.
TEST(FontChooser, KeepsTheNameUnlessAFamilyIsChosen)
{
    for (const char* name : {"Arial", "Tavlo Missing Face"}) {
        SCOPED_TRACE(name);
        TFontChoice font;
        font.Name = QString::fromLatin1(name);
        font.Color = 0;
        ASSERT_TRUE(RunChooser(font, [](QDialog& D) {
            auto* colour = D.findChild<QComboBox*>(QStringLiteral("Colour"));
            ASSERT_NE(colour, nullptr);
            colour->setCurrentIndex(colour->count() - 1);
        }));
        EXPECT_EQ(font.Name, QString::fromLatin1(name));
        EXPECT_NE(font.Color, 0);

        ASSERT_TRUE(RunChooser(font, [](QDialog& D) {
            auto* fonts = D.findChild<QFontDialog*>();
            ASSERT_NE(fonts, nullptr);
            QFont f = fonts->currentFont();
            f.setBold(!f.bold());
            fonts->setCurrentFont(f);
        }));
        EXPECT_EQ(font.Name, QString::fromLatin1(name));
    }

    // Another family chosen in the list is the new name.
    const QStringList families = QFontDatabase::families();
    TFontChoice font;
    font.Name = QStringLiteral("Tavlo Missing Face");
    QString chosen;
    ASSERT_TRUE(RunChooser(font, [&](QDialog& D) {
        auto* fonts = D.findChild<QFontDialog*>();
        const QString shown = fonts->currentFont().family();
        for (const QString& f : families) {
            if (!chosen.isEmpty() || f == shown) continue;
            fonts->setCurrentFont(QFont(f));
            if (fonts->currentFont().family() != shown) chosen = fonts->currentFont().family();
        }
    }));
    if (chosen.isEmpty()) GTEST_SKIP() << "only one font family installed";
    EXPECT_EQ(font.Name, chosen);
}

// The colour row beside the toolkit's chooser speaks the program's
// language, as the colour labels of its other dialogs do.
TEST(FontChooser, TheColourLabelIsInTheProgramLanguage)
{
    const struct {
        int Language;
        const char* Text;
    } cases[] = {{0, "Farbe:"}, {1, "Color:"}, {2, "Couleur:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TFontChoice font;
        font.Name = QStringLiteral("Arial");
        QString shown;
        ASSERT_TRUE(RunChooser(
            font,
            [&](QDialog& D) {
                // The toolkit's chooser keeps its own labels further down.
                for (QLabel* l : D.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) shown += l->text();
            },
            c.Language));
        EXPECT_EQ(shown, QString::fromUtf8(c.Text));
    }
}

// Escape in the toolkit's chooser, in its lists or its edits where the
// focus is, closes the whole chooser as Abbrechen does: the font is left
// as it was.
TEST(FontChooser, EscapeClosesTheWholeChooser)
{
    const struct {
        const char* Name;
        std::function<QWidget*(QFontDialog&)> Target;
    } targets[] = {
        {"the list of families", [](QFontDialog& F) -> QWidget* { return F.findChild<QListView*>(); }},
        {"the family edit", [](QFontDialog& F) -> QWidget* { return F.findChild<QLineEdit*>(); }},
        {"the chooser itself", [](QFontDialog& F) -> QWidget* { return &F; }},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.Name);
        TFontChoice font;
        font.Name = QStringLiteral("Arial");
        font.Color = 0x0000FF;
        const TFontChoice before = font;
        bool stillOpen = false;
        bool sent = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d || !d->isVisible() || d->objectName() != QStringLiteral("FontDialog")) continue;
                QFontDialog* fonts = d->findChild<QFontDialog*>();
                QWidget* target = fonts ? t.Target(*fonts) : nullptr;
                if (target) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(target, &press);
                    QApplication::sendEvent(target, &release);
                    sent = true;
                }
                // A chooser left open is closed with OK, so that the test
                // ends; one that closed is gone, and this with it.
                QTimer::singleShot(0, d, [d, &stillOpen] {
                    if (!d->isVisible()) return;
                    stillOpen = true;
                    d->done(1);
                });
            }
        });
        EXPECT_FALSE(TDialogService::ChooseFont(font, 0));
        EXPECT_TRUE(sent);
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(font, before);
    }
}
