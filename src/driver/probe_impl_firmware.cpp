#include "driver/probe.h"

void Probe::op_upgrade()
{
    UpgradeCommand command;
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        command = upgrade_command;
    }
    Q_UNUSED(command)
}
