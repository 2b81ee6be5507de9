{
  "type": "asm",
  "parameters": [ { "name": "DESC", "type": "string", "value": "rig" }, { "name": "QTY", "type": "integer", "value": 2 } ],
  "features": [
    { "id": 5, "type": 917, "group": { "udf": "HOLE", "instance": "DEEP" } },
    { "id": 11, "model": "bolt.prt", "parameters": [ { "name": "BOM_REPORT_QUANTITY", "type": "integer", "value": 3 } ] },
    { "id": 12, "model": "M6<SCREW>.prt", "status": 5 }
  ],
  "familyTable": {
    "columns": [ "QTY", { "name": "11", "kind": 3 }, { "name": "12", "kind": 3 } ],
    "instances": [
      { "name": "RIG_B", "cells": { "QTY": 4, "11": "nut.prt", "12": "N" }, "verification": 1 },
      { "name": "RIG_C", "cells": { "11": "Y" },
        "familyTable": { "columns": [ "DESC" ], "instances": [ { "name": "RIG_C1", "cells": { "DESC": "*" } } ] } }
    ]
  },
  "dependencies": [ "skel.prt" ],
  "declared": [ "plan.lay" ]
}
