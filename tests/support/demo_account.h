#pragma once

#include <QString>

// The student the demo server creates at start, with a confirmed account.
inline const QString kStudent = QStringLiteral("student@darvel.academy");
inline const QString kStudentPassword = QStringLiteral("Darvel@2026");

// Registers this client's device with the server, as the splash does, and keeps its identifier
// for the next requests. A non-empty `vendorId` stands for another machine (the server keeps one
// device per machine identifier). Yields the identifier, or an empty text when the server refused.
QString registerDevice(const QString& vendorId = QString());

class DemoServer;

inline const QString kNewAccountPassword = QStringLiteral("Secret#123");

// Creates a confirmed account named "x" with kNewAccountPassword through the sign-up steps of the
// auth holder, with the one-time code from the server's log, as the sign-up screens do; the client
// then holds the new account's token. Yields false when a step failed.
bool signUpNewAccount(DemoServer& server, const QString& email, const QString& phone);

// Enrols the signed-in account in a course with one of the server's access codes
// ("DARVEL-ACCESS-3" gives course 3, "-20" course 20, "-41" course 41). False when refused.
bool enrolWithCode(const QString& code);

// A value in the client's store as text; "<absent>" when it holds nothing under `key`.
QString storedText(const char* key);

// How many of the signed-in user's transactions the server lists with `status`; -1 when the call
// failed.
int transactionsWithStatus(const char* status);
