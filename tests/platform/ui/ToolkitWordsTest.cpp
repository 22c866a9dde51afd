// The toolkit's own words (the file dialog's, the standard buttons') in Spanish whatever the
// locale the program starts under: the toolkit application installs Qt's Spanish catalogue and
// the words that catalogue lacks, whatever the locale (CTest runs the test under its caller's).
#include "ScratchFolder.h"

#include <QAbstractFileIconProvider>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString WithoutMnemonic(QString text) {
    return text.remove(QLatin1Char('&'));
}

TEST(ToolkitWords, TheFileDialogsTypeColumnIsSpanish) {
    const ScratchFolder folder("palabras");
    // The file dialog's type column is the icon provider's type of each entry.
    QAbstractFileIconProvider provider;
    EXPECT_EQ(
        provider.type(QFileInfo(QString::fromStdString(folder.Path().string()))).toStdString(),
        "Carpeta");
}

TEST(ToolkitWords, StandardButtonsAreSpanish) {
    const struct {
        QDialogButtonBox::StandardButton button;
        const char* spanish;
    } kButtons[] = {
        {QDialogButtonBox::Ok, "Aceptar"},   {QDialogButtonBox::Cancel, "Cancelar"},
        {QDialogButtonBox::Open, "Abrir"},   {QDialogButtonBox::Save, "Guardar"},
        {QDialogButtonBox::Yes, "Sí"},       {QDialogButtonBox::No, "No"},
        {QDialogButtonBox::Close, "Cerrar"},
    };
    for (const auto& [button, spanish] : kButtons) {
        QDialogButtonBox box(button);
        ASSERT_NE(box.button(button), nullptr);
        EXPECT_EQ(WithoutMnemonic(box.button(button)->text()).toStdString(), spanish);
    }
}

} // namespace
