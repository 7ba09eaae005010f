#pragma once

#include <QString>

// The student the demo server creates at start, with a confirmed account.
inline const QString kStudent = QStringLiteral("student@darvel.academy");
inline const QString kStudentPassword = QStringLiteral("Darvel@2026");

// Registers this client's device with the server, as the splash does, and keeps its identifier
// for the next requests. A non-empty `vendorId` stands for another machine (the server keeps one
// device per machine identifier). Yields the identifier, or an empty text when the server refused.
QString registerDevice(const QString& vendorId = QString());

// A value in the client's store as text; "<absent>" when it holds nothing under `key`.
QString storedText(const char* key);
