#pragma once
// FTDI boards over the libftdi fake: each plugged in as libftdi finds it and as the kernel lists it, in a
// folder of the test that stands for /sys/bus/usb/devices and /dev/bus/usb.
#include "drivers/ftdi/refusals.h"
#include "fakeftdi.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

class FtdiBoards : public ::testing::Test {
protected:
    FtdiBoards()
    {
        fakeftdi::reset();
        usb = {path("sys"), path("dev")};
        QDir(folder.path()).mkpath(QStringLiteral("sys"));
    }

    std::string path(const std::string& relative) const { return folder.path().toStdString() + "/" + relative; }

    void writeFile(const std::string& relative, const std::string& text, unsigned mode = 0644)
    {
        put(path(relative), text, int(mode));
    }

    // A board plugged in: libftdi finds it, the kernel lists it and gives it a node.
    fakeftdi::Board& plug(int type, int product, int bus = 1, int address = 5, unsigned nodeMode = 0666)
    {
        char node[16];
        std::snprintf(node, sizeof node, "%03d/%03d", bus, address);
        const std::string device = "sys/" + std::to_string(bus) + "-" + std::to_string(address);
        QDir().mkpath(QString::fromStdString(path(device)));
        QDir().mkpath(QString::fromStdString(path("dev/" + std::string(node).substr(0, 3))));
        char id[8];
        std::snprintf(id, sizeof id, "%04x", product);
        writeFile(device + "/idVendor", "0403\n");
        writeFile(device + "/idProduct", std::string(id) + "\n");
        writeFile(device + "/busnum", std::to_string(bus) + "\n");
        writeFile(device + "/devnum", std::to_string(address) + "\n");
        writeFile("dev/" + std::string(node), "", nodeMode);
        fakeftdi::Board& plugged = fakeftdi::library().boards.emplace_back();
        plugged.product = product;
        plugged.type = type;
        plugged.bus = bus;
        plugged.address = address;
        return plugged;
    }

    static fakeftdi::Board& board(size_t index = 0) { return fakeftdi::library().boards.at(index); }

    // Every interface given back to the serial driver and every context freed.
    static void expectAllReleased()
    {
        for (const auto& b : fakeftdi::library().boards)
            for (size_t i = 0; i < b.interfaces.size(); ++i) {
                EXPECT_FALSE(b.interfaces[i].claimed) << "interface " << char('A' + i);
                EXPECT_TRUE(b.interfaces[i].serialDriverBound) << "interface " << char('A' + i);
            }
        EXPECT_EQ(fakeftdi::library().contextsAlive, 0);
    }

    QTemporaryDir folder;
    inpout::ftdi::UsbFiles usb;
};
