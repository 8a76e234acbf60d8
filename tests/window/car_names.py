#!/usr/bin/env python3
# Prints the cars of a folder as the car panes list them by name: one line
# per car, "row id name", row counted from 0 in the sorted order; an optional
# second argument keeps only that many rows.
import glob, os, struct, sys

cars = []
for path in glob.glob(os.path.join(sys.argv[1], "*")):
    base = os.path.basename(path).lower()
    if not (base.startswith("car") and base.endswith(".res")):
        continue
    data = open(path, "rb").read()
    n = struct.unpack_from("<h", data, 4)[0]
    for k in range(n):
        if data[6 + 4 * k:10 + 4 * k] == b"gnam":
            offset = struct.unpack_from("<I", data, 6 + 4 * n + 4 * k)[0]
            start = 6 + 8 * n + offset
            cars.append((data[start:data.index(b"\0", start)].decode("latin-1"), base[3:7]))
cars.sort(key=lambda car: car[0].lower())
limit = int(sys.argv[2]) if len(sys.argv) > 2 else len(cars)
for row, (name, car_id) in enumerate(cars[:limit]):
    print(row, car_id, name)
