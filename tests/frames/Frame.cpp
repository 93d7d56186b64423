#include "frames/Frame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace frames {

namespace {

bool ReadPpm(const std::string& path, Frame& frame, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255 || width <= 0 ||
        height <= 0) {
        error = "not a binary 8-bit PPM";
        return false;
    }
    in.get();  // the one whitespace before the pixels
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()))) {
        error = "its pixels end early";
        return false;
    }
    frame.width = width;
    frame.height = height;
    frame.rgb = std::move(rgb);
    return true;
}

}  // namespace

bool ReadReference(const std::string& path, Frame& frame, std::string& error) {
    const bool ppm = path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
    return ppm ? ReadPpm(path, frame, error) : ReadPng(path, frame, error);
}

Comparison Compare(const Frame& actual, const Frame& reference, int tolerance) {
    Comparison result;
    result.sameSize = actual.width == reference.width && actual.height == reference.height &&
                      actual.rgb.size() == reference.rgb.size();
    if (!result.sameSize) return result;
    result.difference = reference;
    const std::size_t pixels = actual.rgb.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* a = &actual.rgb[i * 3];
        const std::uint8_t* r = &reference.rgb[i * 3];
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - r[c]));
        result.largest = std::max(result.largest, worst);
        std::uint8_t* d = &result.difference.rgb[i * 3];
        if (worst > tolerance) {
            ++result.pixelsOver;
            d[0] = 255;
            d[1] = d[2] = 0;
        } else {
            const std::uint8_t grey = static_cast<std::uint8_t>((r[0] + r[1] + r[2]) / 12);
            d[0] = d[1] = d[2] = grey;
        }
    }
    return result;
}

std::string CheckAgainstReference(const Frame& frame, const std::string& referencePath, const std::string& failureDir,
                                  const std::string& name, int tolerance) {
    Frame reference;
    std::string error;
    std::string problem;
    Comparison comparison;
    if (!ReadReference(referencePath, reference, error)) {
        problem = "no reference frame " + referencePath + " (" + error + ")";
    } else {
        comparison = Compare(frame, reference, tolerance);
        if (!comparison.sameSize)
            problem = "frame is " + std::to_string(frame.width) + "x" + std::to_string(frame.height) + ", reference " +
                      std::to_string(reference.width) + "x" + std::to_string(reference.height);
        else if (comparison.pixelsOver > 0)
            problem = std::to_string(comparison.pixelsOver) + " pixels differ by more than " +
                      std::to_string(tolerance) + " (largest difference " + std::to_string(comparison.largest) +
                      ") from " + referencePath;
    }
    if (problem.empty()) return problem;

    std::error_code ignored;
    std::filesystem::create_directories(failureDir, ignored);
    const std::string actualPath = failureDir + "/" + name + "-actual.png";
    const std::string differencePath = failureDir + "/" + name + "-difference.png";
    if (WritePng(actualPath, frame)) problem += "; frame written to " + actualPath;
    if (comparison.sameSize && WritePng(differencePath, comparison.difference))
        problem += ", difference image (red: over the tolerance) to " + differencePath;
    return problem;
}

}  // namespace frames
