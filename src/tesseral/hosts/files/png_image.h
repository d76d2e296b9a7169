// Screenshots as PNG images: written here, their rows compressed in one pass by a deflater
// made for screens (runs and repeated rows); read through libpng.
//
// A screenshot is a palette image of 16 colours, 4 bits a pixel, with the VGA palette.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/common/vga_palette.h"

namespace tesseral::hosts {

// The PNG file of an image (indexes 0..15), or of the screen in four planes, with the VGA
// palette. False, with the reason, for an image whose pixels do not match its size.
bool EncodePng(const IndexedImage& image, std::vector<std::uint8_t>& bytes, std::string& error);
bool EncodePng(const PlaneViews& planes, std::vector<std::uint8_t>& bytes, std::string& error);

// Writes the file EncodePng makes, into place only when complete (AtomicFile). False, with
// the reason, on failure; an earlier file is then left as it was.
bool WritePng(const std::filesystem::path& path, const IndexedImage& image, std::string& error);
bool WritePng(const std::filesystem::path& path, const PlaneViews& planes, std::string& error);

// Reads a palette PNG: its indexes and its palette. False, with the reason, when the file
// cannot be read or is not a palette image.
bool ReadPng(const std::filesystem::path& path, IndexedImage& image, std::vector<Rgb>& palette,
             std::string& error);

}  // namespace tesseral::hosts
