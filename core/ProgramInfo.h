// Who and where the program is: named once here, used by the help text and
// by "Program site".
#pragma once

namespace velmora {

inline constexpr char kProgramName[] = "Velmora";
// Set by project() in CMakeLists.txt for every target, so that the help
// window, velmora-cli --version and the package name the same one.
inline constexpr char kVersion[] = VELMORA_VERSION;
inline constexpr char kMaintainers[] = "The Velmora maintainers";
inline constexpr char kEmailAddress[] = "maintainers@velmora.example.org";
inline constexpr char kWebAddress[] = "https://velmora.example.org/";
inline constexpr char kSourceAddress[] = "https://velmora.example.org/source/";

} // namespace velmora
