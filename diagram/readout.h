#pragma once
// The readout under the traces, three lines: the time under the pointer and the pulse there; markers A and B,
// B − A and 1/(B − A); and, between the markers on the line under the pointer, its edges, high and low time and
// duty cycle. A hint when there is nothing to read.
#include <QString>

class PortRecorder;

namespace diagram {

class TraceView;

QString readoutText(const PortRecorder& recording, const TraceView& view);

} // namespace diagram
