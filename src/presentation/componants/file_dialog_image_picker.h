#pragma once

#include "core/utils/image_picker.h"

#include <QPointer>
#include <QWidget>

// The system's file dialog as the picture picker: one existing picture file, opened over the
// window without blocking it.
class FileDialogImagePicker : public ImagePicker
{
public:
    explicit FileDialogImagePicker(QWidget* window) : m_window(window) { }

    QCoro::Task<std::optional<QString>> pickImage() override;

private:
    QPointer<QWidget> m_window;
};
