/*
 * Keeps a splice together with its reverse, both fixed at construction, and hands one or the other
 * to the editor's callback, so undo and redo share one path.
 */
#include "script/rowchange.h"

// backward_ is computed from the member forward_, as the parameter has been moved from; forward_
// must therefore stay declared before it.
RowChange::RowChange(Apply apply, RowSplice forward, int selectedBefore, bool alreadyMade)
    : apply_(std::move(apply)), forward_(std::move(forward)), backward_(forward_.reversed(selectedBefore)),
      skipRedo_(alreadyMade)
{
}

void RowChange::redo()
{
    // Only the call made by push() is skipped; a redo after an undo applies the change.
    if (skipRedo_) {
        skipRedo_ = false;
        return;
    }
    apply_(forward_);
}

void RowChange::undo()
{
    apply_(backward_);
}
