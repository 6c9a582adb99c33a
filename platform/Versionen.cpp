#include "platform/Versionen.h"

#include <CLI/Version.hpp>
#include <Eigen/Core>
#include <boost/version.hpp>
#include <ceres/version.h>
#include <nlohmann/json.hpp>

#include "platform/Format.h"

std::string Versionstext(const char* programm, const char* qt)
{
    std::string text = Format("%s %s\nGebaut mit: ", programm, KORVELIN_VERSION);
    if (qt)
        text += Format("Qt %s, ", qt);
    text += Format("Ceres %s, Eigen %d.%d.%d, Boost %d.%d.%d, nlohmann-json %d.%d.%d, CLI11 %s",
        CERES_VERSION_STRING, EIGEN_WORLD_VERSION, EIGEN_MAJOR_VERSION, EIGEN_MINOR_VERSION,
        BOOST_VERSION / 100000, BOOST_VERSION / 100 % 1000, BOOST_VERSION % 100, NLOHMANN_JSON_VERSION_MAJOR,
        NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH, CLI11_VERSION);
    return text;
}
