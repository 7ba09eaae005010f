/*
 * Turns an exam's choices into a compact JSON entry and back, on top of a StoredList. keep()
 * replaces the whole set for an exam rather than adding to it, so callers pass the full list each
 * time.
 */
#include "data/sources/local/exam_drafts.h"

#include "data/sources/local/stored_list.h"

#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

const QString kDraftsKey = QStringLiteral("examDrafts");

// {"e": exam id, "c": [[question id, answer id], ...]} per exam.
const StoredList& drafts()
{
    // A missing "c" reads as null and fails this test; choices() iterates over "c" without
    // checking its type again.
    static const StoredList list(kDraftsKey, "e", ExamDrafts::limit,
                                 [](const json& entry) { return entry.value("c", json()).is_array(); });
    return list;
}
} // namespace

std::vector<ExamDrafts::Choice> ExamDrafts::choices(const QString& examId)
{
    std::vector<Choice> out;
    const std::optional<json> entry = drafts().find(examId.toStdString());
    if (!entry)
        return out;
    // A malformed pair is skipped alone, so [[7, 2], [8]] still yields the choice (7, 2).
    for (const json& c : (*entry)["c"])
        if (c.is_array() && c.size() == 2 && c[0].is_number_integer() && c[1].is_number_integer())
            out.emplace_back(c[0].get<std::int64_t>(), c[1].get<std::int64_t>());
    return out;
}

void ExamDrafts::keep(const QString& examId, const std::vector<Choice>& choices)
{
    if (examId.isEmpty())
        return;
    const std::string id = examId.toStdString();
    // No choices means no entry, so an emptied exam takes up no place among the kept ones.
    if (choices.empty()) {
        drafts().remove(id);
        return;
    }
    json kept = json::array();
    for (const auto& [question, answer] : choices)
        kept.push_back(json::array({ question, answer }));
    drafts().put(json { { "e", id }, { "c", std::move(kept) } });
}

void ExamDrafts::forget(const QString& examId)
{
    drafts().remove(examId.toStdString());
}
