{
  "name": "GEARBOX",
  "type": "asm",
  "parameters": [
    { "name": "DESCRIPTION", "type": "string", "value": "Gear box, two stages" }
  ],
  "features": [
    { "id": 1, "type": 917, "name": "ASM_DEF_CSYS" },
    { "id": 11, "model": "housing.prt" },
    { "id": 12, "model": "shaft.prt" },
    { "id": 13, "model": "M6<BOLT>.prt", "parameters": [ { "name": "QTY", "type": "integer", "value": 4 } ] },
    { "id": 14, "status": 5, "model": "cover.prt" }
  ],
  "dependencies": [ "skeleton.prt" ]
}
