#!/usr/bin/python3
"""Prints, as JSON, what assistive technology sees of one application over AT-SPI: its windows and,
under each, every object with its role, name, description and states, depth first.

Usage: atspi_tree.py APPLICATION_NAME [MAX_DEPTH]
"""
import json
import sys

import pyatspi


def describe(node, depth, max_depth, out):
    try:
        states = node.getState()
        out.append({
            'depth': depth,
            'role': node.getRoleName(),
            'name': node.name or '',
            'description': node.description or '',
            'showing': states.contains(pyatspi.STATE_SHOWING),
            'focused': states.contains(pyatspi.STATE_FOCUSED),
            'checked': states.contains(pyatspi.STATE_CHECKED),
        })
        if depth >= max_depth:
            return
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                describe(child, depth + 1, max_depth, out)
    except Exception as error:  # an object that went away while it was read
        out.append({'depth': depth, 'role': 'unreadable', 'name': str(error)})


def main():
    name = sys.argv[1]
    max_depth = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    desktop = pyatspi.Registry.getDesktop(0)
    applications = [app for app in desktop if app is not None and app.name == name]
    out = []
    for application in applications:
        describe(application, 0, max_depth, out)
    json.dump(out, sys.stdout)


main()
