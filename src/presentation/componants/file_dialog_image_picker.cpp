/*
 * Asks for a picture through a file dialog and returns its path from a coroutine, which is
 * suspended between open() and the dialog's finished signal. Cancelling, an empty selection and a
 * dialog that is gone by then yield nullopt.
 */
#include "presentation/componants/file_dialog_image_picker.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QStandardPaths>

QCoro::Task<std::optional<QString>> FileDialogImagePicker::pickImage()
{
    QPointer<QFileDialog> dialog
        = new QFileDialog(m_window, QStringLiteral("اختر صورة"),
                          QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                          QStringLiteral("الصور (*.png *.jpg *.jpeg *.webp *.gif *.bmp)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The window owns the dialog and can take it down during the wait, so the guarded pointer is
    // checked before it is read.
    if (!dialog)
        co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}
