#ifndef TESTS_DRIVER_API_RADIO_COMMAND_RUN_H
#define TESTS_DRIVER_API_RADIO_COMMAND_RUN_H

#include "signal_log.h"
#include "test_probe.h"

#include <QMetaType>

#include <functional>

// A call of one command slot, as a table column.
using Call = std::function<void(Probe &)>;
Q_DECLARE_METATYPE(Call)

// Slots no page calls are reached by name, as such a caller would.
Call by_name(const char *slot);

// Calls the slot, waits until the worker has finished the command, then
// delivers the signals it queued. False when the worker did not finish
// within `ms`.
bool run_command(TestProbe &probe, SignalLog &heard, const Call &call, int ms = 20000);

#endif // TESTS_DRIVER_API_RADIO_COMMAND_RUN_H
