/*
 * Shrinks a failing run by delta debugging. It replays the current best script with one chunk
 * removed at a time, on a fresh agency each time, and keeps the first candidate whose failure has
 * the same signature. The chunk count grows when nothing can be dropped and shrinks after a
 * success.
 */
#include "model/script_shrinker.h"

namespace dv::test::model {

namespace {

// The script without steps [from, from + count).
Script without(const Script& script, qsizetype from, qsizetype count)
{
    // mid clamps to the list's end, so a final chunk that runs past it just removes the tail.
    Script out = script.mid(0, from);
    out.append(script.mid(from + count));
    return out;
}

} // namespace

RunResult shrinkFailure(const RunResult& failing)
{
    const QString signature = failing.failure->signature;
    RunResult best = failing;
    qsizetype chunks = 2;
    while (best.script.size() > 1) {
        const qsizetype size = best.script.size();
        const qsizetype chunk = (size + chunks - 1) / chunks;
        bool dropped = false;
        for (qsizetype from = 0; from < size && !dropped; from += chunk) {
            RunResult tried = replayScript(without(best.script, from, chunk));
            if (tried.failure && tried.failure->signature == signature) {
                best = tried;
                dropped = true;
            }
        }
        // For example, 10 steps at 2 chunks gives chunk 5. If neither half can go, chunks becomes
        // 4 (chunk 3), then 8 (chunk 2), then 10 (chunk 1). A success steps the chunk count back
        // by one, so larger cuts are tried again. A pass at chunk 1 that drops nothing ends the
        // search.
        if (dropped)
            chunks = qMax<qsizetype>(chunks - 1, 2);
        else if (chunk == 1)
            break;
        else
            chunks = qMin(chunks * 2, size);
    }
    return best;
}

} // namespace dv::test::model
