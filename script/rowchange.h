#pragma once
// One undoable change of the script table: at a position, some rows give way to others. An insertion gives
// way to nothing, a deletion to nothing new, "Ввести" and a move swap rows of equal number in place.
#include "exec/rows.h"

#include <QUndoCommand>
#include <functional>
#include <vector>

struct RowSplice {
    int position = 0;
    std::vector<ScriptRow> removed;
    std::vector<ScriptRow> inserted;
    // The selected row once the splice is made, or -1 for the selection rule's choice.
    int selectedAfter = -1;

    // The same change backwards.
    RowSplice reversed(int selectedBefore) const { return {position, inserted, removed, selectedBefore}; }
};

class RowChange final : public QUndoCommand {
public:
    using Apply = std::function<void(const RowSplice&)>;

    // alreadyMade: the editor made the change itself, so the stack's first redo has nothing to do.
    RowChange(Apply apply, RowSplice forward, int selectedBefore, bool alreadyMade);

    void redo() override;
    void undo() override;

private:
    Apply apply_;
    RowSplice forward_;
    RowSplice backward_;
    bool skipRedo_;
};
