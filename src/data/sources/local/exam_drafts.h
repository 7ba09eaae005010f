#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

// The choices of exams in progress, kept in the store per exam until they are sent, so that an
// exam reopened after the window closed or the connection dropped shows them again. A choice is a
// question id and the chosen answer's id, in the order they were made. Only the most recent
// `limit` exams are kept.
class ExamDrafts
{
public:
    using Choice = std::pair<std::int64_t, std::int64_t>; // question id, answer id
    static constexpr int limit = 50;

    // The kept choices of an exam, in order; none when nothing is kept.
    static std::vector<Choice> choices(const QString& examId);
    // Keeps the choices of an exam (an empty list forgets it).
    static void keep(const QString& examId, const std::vector<Choice>& choices);
    static void forget(const QString& examId);
};
