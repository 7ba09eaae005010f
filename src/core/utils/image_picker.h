#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// Asks the user for one picture on this machine. The window registers the system's file dialog in
// the service registry; tests register their own.
class ImagePicker
{
public:
    virtual ~ImagePicker() = default;
    // The chosen file's path; nothing when the user closed the picker without choosing.
    virtual QCoro::Task<std::optional<QString>> pickImage() = 0;
};
