// The pages of the web windows for the simulated HTTP server: home, login, workspace, add-ons.
#pragma once

#include <filesystem>
#include <string>

namespace sim {

// The web token the token service hands out: "T0k/42 a" DES-CBC encrypted with the key
// "Tq3Wm8Zc" (also the vector) and Base64-encoded.
inline constexpr const char* kSampleWebToken = "hieVRZKby/HkhwX/IshAiA==";

// Writes below `folder`: the home page "Quenlo/index.html" (title "Utester", links EnterVLM6,
// EnterVLM10, denglu.html, 朗峰Tool and 朗峰Bad), "Quenlo/denglu.html", the token and credit
// services, the simulated-trading login and workspace pages, the account page, and the add-ons
// "updownfileA/files/朗峰Tool.exe" (a script that writes "addon-ran.txt" in its folder) and
// "朗峰Bad.exe", each with its detached Ed25519 signature ("<file>.sig"); the bad one's does not
// match its content. The publisher's public key goes to "AddOnPublisher.pem"; a fresh key each
// call. Returns the key's PEM text.
std::string WriteSampleWebWindowFiles(const std::filesystem::path& folder);

}  // namespace sim
