#pragma once

#include <string>
#include <vector>

namespace aero {

/// A named set of devices and the binding group whose bindings are meant for them.
struct InputControlScheme {
    struct DeviceRequirement {
        std::string devicePath;  // "<Keyboard>"
        bool isOptional = false;
        bool isOR = false;
    };

    std::string name;
    std::string bindingGroup;
    std::vector<DeviceRequirement> devices;
};

}  // namespace aero
